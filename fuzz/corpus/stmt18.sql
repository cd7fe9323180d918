select uf  
  from norva_fin.cidade 
 where id_cidade  = :codigo_cidade